#pragma once
// The skin demo's page "dialog": windows the default manager's hook skins
// as they open. Under the test skin, a form with a provider of its own;
// over it a second toolkit form opened once the skin is on, which the hook
// gives a provider; and a raw standard dialog ("#32770") with raw buttons,
// check boxes, statics, an edit and a group box, which the hook skins with
// its children, its skinned system menu held open.

class TForm;

TForm* CreateDialogPage();
// Shows the page and the windows the hook skins, opens the dialog's
// system menu and saves the screen while it is open; the menu then closes.
bool SaveDialogPage(TForm* form, const char* fileName);
// Shows the windows the hook skins over the shown page.
void OpenHookedWindows(TForm* form);
