// The whole game, with the few moves that lead to its dialogs.
#pragma once

#include "tests/support/ScreenTest.h"

namespace dorvane::test {

class DialogTest : public ScreenTest {
protected:
    // Of a show and of a hide.
    static constexpr int kAnimationSteps = 24;

    void finishAnimation() { step(kAnimationSteps); }

    // Presses a button that opens or closes a dialog, and waits for that.
    void pressAndWait(std::string_view frameKey) {
        tapButton(frameKey);
        finishAnimation();
    }

    // From the home screen until the bars have slid in, on a day whose prize has been had.
    void enterPlay() {
        states().setLastBonusTime(now());
        tapButton("btn_play");
        stepSeconds(1.5);
        forgetOutput();
    }

    void launchToPlay() {
        launchToHome();
        enterPlay();
    }

    template <class Dialog>
    static std::vector<std::string> textsOf() {
        std::vector<std::string> texts;
        const Dialog* dialog = find<Dialog>();
        for (const Label* label : shown<Label>()) {
            if (dialog && label->parent()->parent() == dialog) texts.push_back(label->text());
        }
        return texts;
    }
};

}  // namespace dorvane::test
