#pragma once
// The skinning of an MDI frame's client window: the frame provider owns one
// while it skins an MDI frame, and it owns the client's adapter, made while
// the provider's skin data is skinned and dropped when the skin goes.

#include "skin/adapters/SkMDIWnd.h"
#include "runtime/Object.h"

class TForm;
class TSkinProvider;

class TSkinMDIForm : public TPersistent {
public:
  // The provider's form gets its window made, so its client exists.
  explicit TSkinMDIForm(TSkinProvider* provider);
  ~TSkinMDIForm() override;
  TSkinMDIForm(const TSkinMDIForm&) = delete;
  TSkinMDIForm& operator=(const TSkinMDIForm&) = delete;

  // AttachClient unless the form is designed or the adapter exists.
  void ConnectClient();
  // A new adapter on the client while the provider is skinned; none otherwise.
  void AttachClient();
  void DetachClient();
  // The frame repaints wholly: cache, caption and menu line.
  void RequestProviderRepaint();

  TForm* Form = nullptr;  // the provider's form (the MDI frame); not owned
  TSkAdapterPtr<TSkMDIWnd> ClientAdapter;
  TSkinProvider* Provider = nullptr;  // not owned
};
