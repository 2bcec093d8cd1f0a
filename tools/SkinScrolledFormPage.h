#pragma once
// The skin demo's page "scrolled": a sizeable form under the test skin with
// a form provider and AutoScroll, its panels reaching past its client area
// both ways, scrolled part of the way: the form's scroll bars are the
// skin's emulated ones and the panels show only inside the client area.

class TForm;

TForm* CreateScrolledFormPage();
