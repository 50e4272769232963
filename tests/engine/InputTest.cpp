/*
 * Sends touches and back keys through the director and compares the order in which listeners hear
 * them. The listeners and the default button handler append to one shared list, so the order
 * between different nodes shows up in it. Taking the list also empties it, which limits an
 * expectation to what happened since the last take. Listeners can be told to claim a touch or to
 * change the scene in the middle of a dispatch.
 */
#include "engine/scene/Menu.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Listener : Layer {
    Listener(std::vector<std::string>& heard, std::string name) : heard(heard), name(std::move(name)) {}

    bool touchBegan(const Touch& touch) override {
        note("began");
        location = touch.location;
        return claims;
    }
    void touchEnded(const Touch& /*touch*/) override { note("ended"); }
    void touchesBegan(std::span<const Touch> /*touches*/) override { note("began"); }
    void touchesEnded(std::span<const Touch> /*touches*/) override { note("ended"); }
    void backKeyPressed() override { note("back"); }

    void note(const std::string& what) {
        // The reaction is cleared before it runs, so it happens once even if it leads back here.
        // It also runs before the line is added, so anything it records comes first.
        if (const auto once = std::exchange(reaction, nullptr)) once();
        heard.push_back(name + " " + what);
    }

    std::vector<std::string>& heard;
    std::string name;
    bool claims = false;
    Point location;
    std::function<void()> reaction;
};

class InputTest : public EngineTest {
protected:
    // The button is 20 units wide around x = 50 and so ends at 60; 61 is just outside.
    static constexpr Point kOnButton{50, 30};
    static constexpr Point kBesideButton{61, 30};

    Listener* add(const std::string& name) { return scene->addChild(make<Listener>(heard, name)); }

    MenuItem* addButton(Node& parent, MenuItem::Handler handler = nullptr) {
        if (!handler) handler = [this](Object*) { heard.emplace_back("pressed"); };
        auto item = make<MenuItem>(Sprite::fromFrame("quarters"), Sprite::fromFrame("trimmed"), handler);
        item->setPosition(kOnButton);
        parent.addChild(make<Menu>(std::vector{item}));
        // The local reference ends here, so the pointer is good only while the menu keeps the
        // item.
        return item.get();
    }

    void touch(TouchPhase phase, Point location, int id = 0) { director.touch(phase, {id, location}); }
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

TEST_F(InputTest, TouchesGoByPriorityThenNewestFirstThenToTheSetsUnlessSwallowed) {
    add("set")->listenForTouchSets();
    Listener* older = add("older");
    older->listenForSingleTouches({0, true});
    add("urgent")->listenForSingleTouches({-1, true});
    Listener* newer = add("newer");
    newer->listenForSingleTouches({0, false});
    newer->claims = true;

    // The urgent listener would swallow but does not claim, and the newer one claims but does not
    // swallow, so the touch travels on to the set. Of the single-touch listeners only the claiming
    // one hears the end.
    tap({});
    EXPECT_THAT(take(), ElementsAre("urgent began", "newer began", "older began", "set began", "newer ended",
                                    "set ended"));
    // Now the older listener both claims and swallows, so the set hears neither the beginning nor
    // the end.
    older->claims = true;
    tap({});
    EXPECT_THAT(take(),
                ElementsAre("urgent began", "newer began", "older began", "newer ended", "older ended"));
}

TEST_F(InputTest, TheBackKeyGoesInOrderOfRegisteringAndSparesNewcomersLeaversAndTheBlocked) {
    Listener* home = add("home");
    Listener* doomed = add("doomed");
    Listener* covered = add("covered");
    for (Listener* listener : {home, doomed, covered}) listener->listenForBackKey();
    covered->setInputBlocked(true);
    // All three changes happen while the first key press is being delivered. The removed listener
    // must miss it, and so must the one unblocked too late and the one just added. The second
    // press reaches the last two, and the reaction does not run again.
    home->reaction = [&] {
        doomed->removeFromParent();
        covered->setInputBlocked(false);
        add("exit")->listenForBackKey();
    };
    director.backKey();
    EXPECT_THAT(take(), ElementsAre("home back"));
    director.backKey();
    EXPECT_THAT(take(), ElementsAre("home back", "covered back", "exit back"));
}

TEST_F(InputTest, AButtonIsUnselectedBeforeItsHandlerWhichMayRemoveIt) {
    add("sea")->listenForTouchSets();
    Listener* dialog = add("dialog");
    // The handler goes on using the sender and the dialog after taking the dialog out of the
    // scene, so both have to outlive the removal.
    MenuItem* button = addButton(*dialog, [&](Object* sender) {
        dialog->removeFromParent();
        EXPECT_FALSE(static_cast<MenuItem*>(sender)->isSelected());
        dialog->note("closed");
    });
    touch(TouchPhase::Began, kOnButton);
    EXPECT_EQ(button->image().frame()->name(), "trimmed");
    touch(TouchPhase::Ended, kOnButton);
    EXPECT_THAT(take(), ElementsAre("dialog closed"));
    // With the dialog gone, the same spot reaches the layer behind, which heard nothing of the
    // first press.
    tap(kOnButton);
    EXPECT_THAT(take(), ElementsAre("sea began", "sea ended"));
}

TEST_F(InputTest, AHeldButtonDoesNotFireOnceItCouldNotBePressed) {
    Node* panel = scene->addChild(make<Node>());
    MenuItem* button = addButton(*panel);
    const std::vector<std::function<void(bool)>> obstacles{
        [&](bool on) { button->setEnabled(!on); },
        [&](bool on) { button->setVisible(!on); },
        [&](bool on) { panel->setVisible(!on); },
        [&](bool on) { panel->setInputBlocked(on); },
        [&](bool on) { panel->setScale(on ? 0 : 1); },
        [&](bool on) { on ? director.pause() : director.resume(); },
    };
    for (const auto& obstacle : obstacles) {
        touch(TouchPhase::Began, kOnButton);
        // The obstacle appears while the button is held, so the release must not fire, nor may a
        // whole tap made while it lasts. Once it is lifted the button must be unselected, and one
        // tap must press exactly once, which shows that no half-finished touch was left behind.
        obstacle(true);
        touch(TouchPhase::Ended, kOnButton);
        tap(kOnButton);
        obstacle(false);
        EXPECT_FALSE(button->isSelected());
        EXPECT_THAT(take(), IsEmpty());
        tap(kOnButton);
        EXPECT_THAT(take(), ElementsAre("pressed"));
    }
}

TEST_F(InputTest, DraggingOffKeepsALatchedLookAndASecondFingerPressesNothing) {
    MenuItem* button = addButton(*scene);
    button->setLatched(true);
    touch(TouchPhase::Began, kOnButton);
    // The second finger goes down and up on the button while the first still holds it: nothing is
    // pressed and the selection stays. When the first finger slides off, the selection ends, but
    // the latched button keeps showing its second picture.
    touch(TouchPhase::Began, kOnButton, 1);
    touch(TouchPhase::Ended, kOnButton, 1);
    EXPECT_TRUE(button->isSelected());
    touch(TouchPhase::Moved, kBesideButton);
    EXPECT_FALSE(button->isSelected());
    touch(TouchPhase::Ended, kBesideButton);
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_EQ(button->image().frame()->name(), "trimmed");
}

TEST_F(InputTest, SurfacePixelsMapThroughTheBars) {
    Listener* listener = add("");
    listener->listenForSingleTouches({});
    // Both surfaces fit the 100 x 60 design at scale 2 and leave bars of 100 pixels, at the sides
    // or above and below. In the first, x is (120 - 100) / 2 = 10 and y, counted from the bottom,
    // is 60 - 20 / 2 = 50. In the second, x is 20 / 2 = 10 and y is 60 - (120 - 100) / 2 = 50.
    for (const auto& [surface, pixel] :
         {std::pair{Size{400, 120}, Point{120, 20}}, {{200, 320}, {20, 120}}}) {
        director.setSurfaceSize(surface);
        // Resetting keeps the second case from passing on the first one's result.
        listener->location = {};
        director.surfaceTouch(TouchPhase::Began, 0, pixel);
        EXPECT_EQ(listener->location, (Point{10, 50}));
    }
}

}  // namespace
}  // namespace engine
