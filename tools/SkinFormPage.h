#pragma once
// The skin demo's page "form": a sizeable form under the test skin with a
// form provider (the skinned caption with its icon, system buttons and one
// button of its own, borders with cut corners, the menu line and the size
// grip), a frame skinned by a frame adapter holding a label and a
// panel, and a group box, a panel and a status bar that the provider's
// control adapter takes over because the manager lists their classes.

class TForm;

TForm* CreateFormPage();
