#pragma once
// The skin demo's page "mdi": an MDI frame under the test skin with a form
// provider and a main menu, and three MDI children with providers and main
// menus of their own whose groups merge into the frame's menu line; the
// last child is maximized, so the frame's menu line shows its icon, its
// three buttons and its merged items, and the client is skinned around it.

class TForm;

TForm* CreateMdiPage();
