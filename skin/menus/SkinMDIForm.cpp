/*
 * Keeps a skin adapter on an MDI frame's client window. AttachClient always drops the old adapter
 * and makes a new one only for a skinned provider whose form has a client, while ConnectClient
 * leaves a living adapter as it is.
 */
#include "skin/menus/SkinMDIForm.h"

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "toolkit/controls/Form.h"

TSkinMDIForm::TSkinMDIForm(TSkinProvider* provider) : Provider(provider) {
  Form = provider->HostForm();
  if (Form) Form->HandleNeeded();
}

TSkinMDIForm::~TSkinMDIForm() { DetachClient(); }

void TSkinMDIForm::ConnectClient() {
  if ((Form && (Form->ComponentState() & csDesigning)) || ClientAdapter) return;
  AttachClient();
}

void TSkinMDIForm::AttachClient() {
  // Dropped before the tests, so a provider whose skin has gone ends up without an adapter.
  DetachClient();
  TSkinCommonData& formData = Provider->SkinData();
  if (!formData.Skinned(false) || !Form || !Form->ClientHandle()) return;
  ClientAdapter = TSkMainWnd::Make<TSkMDIWnd>(Form->ClientHandle(), nullptr, formData.GetSkinManager(), "CHECKBOX", true);
  ClientAdapter->Form = Form;
  ClientAdapter->FormSkinData = &formData;
  ClientAdapter->Provider = Provider;
}

// The adapter frees the skin data it made for itself.
void TSkinMDIForm::DetachClient() { ClientAdapter.reset(); }

void TSkinMDIForm::RequestProviderRepaint() { Provider->RequestFullRepaint(); }
