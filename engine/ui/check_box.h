#pragma once
// A check box: a background with a tick (the cross picture) drawn over it when
// selected. The pressed background shows while a touch is held inside, the
// disabled pictures while disabled; those three are optional.
//
// A tap (the touch lifts inside) toggles the tick, then the event listener
// hears SELECTED or UNSELECTED and the touch listener Ended, so both see the
// new state. setSelected changes the state without telling anyone.
#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace engine {

enum class CheckBoxEventType { SELECTED, UNSELECTED };

class CheckBox : public Widget {
  public:
    using EventCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    // Null when the background or the tick cannot be loaded.
    static RefPtr<CheckBox> create(const std::string& background,
                                   const std::string& backgroundSelected, const std::string& cross,
                                   const std::string& backgroundDisabled = "",
                                   const std::string& crossDisabled = "");

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // One listener: a second call replaces the first.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }
    // The text that says what the box is for: a tap on it works the box too.
    void setCaption(Node* caption);

  protected:
    CheckBox() = default;
    void onTapped() override;
    void updateLook() override;

  private:
    RefPtr<Texture> background_, backgroundPressed_, backgroundDisabled_;
    RefPtr<Texture> cross_, crossDisabled_;
    RefPtr<Sprite> backgroundPicture_, crossPicture_;
    EventCallback eventCallback_;
    bool selected_ = false;
};

}  // namespace engine
