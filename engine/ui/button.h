#pragma once
// A push button: its normal picture, the pressed picture while a touch that
// began on it is held inside, the disabled picture while disabled. The
// pressed and disabled pictures are optional; without one the normal picture
// stays.
//
// The listener hears Began, Moved while held, and then Ended when the finger
// lifts inside the button or Canceled when it lifts outside or the touch is
// cancelled.
#include <string>

#include "engine/ui/widget.h"

namespace engine {

class Button : public Widget {
  public:
    // Null when the normal picture cannot be loaded.
    static RefPtr<Button> create(const std::string& normalPicture,
                                 const std::string& pressedPicture = "",
                                 const std::string& disabledPicture = "");

  protected:
    Button() = default;
    void updateLook() override;

  private:
    RefPtr<Texture> normal_, pressed_, disabled_;
    RefPtr<Sprite> picture_;
};

}  // namespace engine
