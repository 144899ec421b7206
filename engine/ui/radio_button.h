#pragma once
// Radio buttons and their group. A radio button shows its off or its on picture;
// tapping it turns it on (a tap on one that is on changes nothing), and the
// touch listener hears Ended after that.
//
// A group keeps exactly one of its buttons on: the first button added is turned
// on, tapping another moves the choice. The group only refers to its buttons;
// whoever shows them (the scene) owns them. The button and the group each tell
// the other when they go, so a destroyed button simply leaves its group (if it
// was the chosen one, the first remaining button takes over) and a destroyed
// group leaves its buttons free.
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace engine {

class RadioButtonGroup;

class RadioButton : public Widget {
  public:
    // Null when either picture cannot be loaded.
    static RefPtr<RadioButton> create(const std::string& offPicture, const std::string& onPicture);
    ~RadioButton() override;

    bool isSelected() const { return selected_; }
    RadioButtonGroup* getGroup() const { return group_; }

  protected:
    RadioButton() = default;
    void onTapped() override;
    void updateLook() override;

  private:
    friend class RadioButtonGroup;
    void setSelectedState(bool selected);

    RefPtr<Texture> off_, on_;
    RefPtr<Sprite> picture_;
    RadioButtonGroup* group_ = nullptr;
    bool selected_ = false;
};

class RadioButtonGroup : public Node {
  public:
    static RefPtr<RadioButtonGroup> create();
    ~RadioButtonGroup() override;

    // Adds a button (taking it out of any other group). The first button is
    // turned on; later ones are turned off.
    void addRadioButton(RadioButton* button);
    // Turns that button on and the others off; out of range or foreign buttons
    // are ignored.
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    // The index of the button that is on, in the order added; -1 when empty.
    int getSelectedButtonIndex() const;
    int getNumberOfRadioButtons() const { return static_cast<int>(buttons_.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;

  protected:
    RadioButtonGroup() = default;

  private:
    friend class RadioButton;
    void forget(RadioButton* button);

    std::vector<RadioButton*> buttons_;
    RadioButton* selected_ = nullptr;
};

}  // namespace engine
