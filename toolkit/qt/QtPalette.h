#pragma once
// Palette colours, for the Qt backend's own files.

#include <QColor>
#include <QPalette>

// Sets the role's colour for the enabled looks (in active and inactive
// windows) and leaves the disabled look to show the widget disabled.
inline void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
  palette.setColor(QPalette::Active, role, color);
  palette.setColor(QPalette::Inactive, role, color);
}
