#pragma once
// A scrolling window with a sunken edge (BorderStyle bsSingle, the default).

#include "toolkit/controls/Form.h"

class TScrollBox : public TScrollingWinControl {
public:
  explicit TScrollBox(TComponent* owner);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);

protected:
  void CreateParams(TCreateParams& params) override;

private:
  TBorderStyle borderStyle_ = bsSingle;
};
