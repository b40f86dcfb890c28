/*
 * Checks which elements lie under a point and in what order, and how touches become down, up and
 * click events. The HitOrder tests query NamesUnder directly, without stepping a frame themselves.
 * The PointerRouting tests feed touches through Down, MoveTo and Up, step the world so they are
 * dispatched, and compare a journal that recorders on the elements append to. One journal is
 * shared by the recorders of a test, so it also shows the order of events between elements.
 */
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

using Journal = std::vector<std::string>;

// Writes down every pointer event it gets, and, if asked, each Update while a finger is down.
class PointerRecorder : public Behaviour,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler {
public:
    // Keeps a reference to the journal, not a copy, so it must still exist whenever an event or a
    // noted Update arrives.
    PointerRecorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    bool noteUpdates = false;
    void OnPointerDown(const PointerEventData&) override { journal_.push_back(label_ + ".down"); }
    void OnPointerUp(const PointerEventData&) override { journal_.push_back(label_ + ".up"); }
    void OnPointerClick(const PointerEventData&) override { journal_.push_back(label_ + ".click"); }

protected:
    void Update() override {
        // Frames without a finger leave no entry, so idle steps don't disturb the expected
        // journal. The frame of a release still counts its touch, which is why a tap notes two
        // updates.
        if (noteUpdates && Input::touchCount() > 0) journal_.push_back(label_ + ".Update");
    }

private:
    Journal& journal_;
    std::string label_;
};

class HitOrder : public test::UiFixture {};

TEST_F(HitOrder, ListsLaterSiblingsAndChildrenFirst) {
    Image& back = MakeImage("back", root(), {0, 0}, {300, 300});
    MakeImage("front", root(), {0, 0}, {100, 100});
    MakeImage("child", back.transform(), {0, 0}, {50, 50});
    // The later sibling comes before the whole subtree of the earlier one, so "front" beats even
    // the child of "back".
    EXPECT_EQ(NamesUnder({0, 0}), (std::vector<std::string>{"front", "child", "back"}));
    // At x = 120 only "back" is hit: it reaches 150, while "front" ends at 50 and "child" at 25.
    EXPECT_EQ(NamesUnder({120, 0}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(NamesUnder({400, 0}).empty());
}

TEST_F(HitOrder, HigherSortingOrderCanvasesComeFirst) {
    Canvas* overlay = MakeCanvas("Overlay", 5);
    MakeImage("onTop", *overlay->rectTransform(), {0, 0}, {10, 10});
    MakeImage("below", root(), {0, 0}, {10, 10});
    EXPECT_EQ(NamesUnder({0, 0}), (std::vector<std::string>{"onTop", "below"}));
    // No frame runs before the next query, so the new order has to count at once.
    overlay->sortingOrder = -1;
    EXPECT_EQ(NamesUnder({0, 0}), (std::vector<std::string>{"below", "onTop"}));
}

TEST_F(HitOrder, SkipsWhatTouchesCannotReach) {
    // Made first, so that any of the elements below would be listed ahead of it if it were wrongly
    // hit.
    MakeImage("plain", root(), {0, 0}, {400, 400});
    MakeImage("notATarget", root(), {0, 0}, {10, 10}).raycastTarget = false;
    MakeImage("disabled", root(), {0, 0}, {10, 10}).SetEnabled(false);
    MakeImage("inactive", root(), {0, 0}, {10, 10}).gameObject().SetActive(false);
    Image& passThrough = MakeImage("passThrough", root(), {0, 0}, {10, 10});
    passThrough.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Has no group of its own; it is skipped because the group on its parent covers descendants
    // too.
    MakeImage("underPassThrough", passThrough.transform(), {0, 0}, {10, 10});
    EXPECT_EQ(NamesUnder({0, 0}), (std::vector<std::string>{"plain"}));
}

TEST_F(HitOrder, AMaskClipsWhatLiesOutsideIt) {
    RectTransform& viewport = MakeRect("viewport", root(), {0, 0}, {100, 100});
    viewport.gameObject().AddComponent<RectMask>();
    MakeImage("wide", viewport, {0, 0}, {400, 50});
    EXPECT_EQ(NamesUnder({40, 0}), (std::vector<std::string>{"wide"}));
    // The image reaches 200 to the right but the mask ends at 50, so x = 150 is inside the image
    // and still misses.
    EXPECT_TRUE(NamesUnder({150, 0}).empty());
}

TEST_F(HitOrder, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Image& bar = MakeImage("bar", root(), {0, 0}, {200, 20});
    // Turned upright, the bar reaches 100 up and only 10 sideways. At half scale that becomes 50
    // and 5, so (0, 90) stops hitting while (0, 45) does.
    bar.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    EXPECT_EQ(NamesUnder({0, 90}).size(), 1u);
    EXPECT_TRUE(NamesUnder({90, 0}).empty());
    bar.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(NamesUnder({0, 90}).empty());
    EXPECT_EQ(NamesUnder({0, 45}).size(), 1u);
}

class PointerRouting : public test::UiFixture {
protected:
    Journal journal;
};

TEST_F(PointerRouting, EventsGoToTheNearestHandlerAboveTheTouchedElementBeforeUpdate) {
    Image& panel = MakeImage("panel", root(), {0, 0}, {300, 300});
    panel.gameObject().AddComponent<PointerRecorder>(journal, "panel")->noteUpdates = true;
    // Carries no handler, so a touch on it has to climb to the panel.
    MakeImage("icon", panel.transform(), {0, 0}, {50, 50});
    world.Step();  // the recorder starts

    Tap({0, 0});
    EXPECT_EQ(journal, (Journal{"panel.down", "panel.Update", "panel.up", "panel.click", "panel.Update"}));
}

TEST_F(PointerRouting, AClickIsAPressAndAReleaseOverTheSameElement) {
    MakeImage("a", root(), {-100, 0}, {50, 50}).gameObject().AddComponent<PointerRecorder>(journal, "a");
    MakeImage("b", root(), {100, 0}, {50, 50}).gameObject().AddComponent<PointerRecorder>(journal, "b");

    Down({-100, 0});
    world.Step();
    MoveTo({100, 0});
    world.Step();
    Up({100, 0});
    world.Step();
    // The release goes to the element that was pressed, not the one under the finger, so "b" hears
    // nothing at all.
    EXPECT_EQ(journal, (Journal{"a.down", "a.up"}));

    journal.clear();
    Down({-100, 0});
    world.Step();
    MoveTo({-90, 10});  // wandering within the element still clicks
    world.Step();
    Up({-90, 10});
    world.Step();
    EXPECT_EQ(journal, (Journal{"a.down", "a.up", "a.click"}));
}

TEST_F(PointerRouting, TwoFingersPressTwoElementsAtOnce) {
    MakeImage("a", root(), {-100, 0}, {50, 50}).gameObject().AddComponent<PointerRecorder>(journal, "a");
    MakeImage("b", root(), {100, 0}, {50, 50}).gameObject().AddComponent<PointerRecorder>(journal, "b");
    // The last argument tells the fingers apart. Both go down before a single step, and they lift
    // in the opposite order to show that each press is tracked separately.
    Down({-100, 0}, 0);
    Down({100, 0}, 1);
    world.Step();
    Up({100, 0}, 1);
    world.Step();
    Up({-100, 0}, 0);
    world.Step();
    EXPECT_EQ(journal, (Journal{"a.down", "b.down", "b.up", "b.click", "a.up", "a.click"}));
}

TEST_F(PointerRouting, DraggingAScrollViewLetsGoOfTheButtonPressedInIt) {
    RectTransform& view = MakeRect("view", root(), {0, 0}, {200, 200});
    view.gameObject().AddComponent<Image>();
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    // Wider than its view by 800 units, which leaves room to scroll sideways.
    RectTransform& content = MakeRect("content", view, {0, 0}, {1000, 200});
    scroll->content = &content;
    scroll->vertical = false;
    Image& tile = MakeImage("tile", content, {0, 0}, {80, 80});
    auto* button = tile.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    world.Step();

    Down({0, 0});
    world.Step();
    EXPECT_TRUE(button->isPressed());
    MoveTo({-5, 0});  // within the drag threshold: still a press
    world.Step();
    EXPECT_TRUE(button->isPressed());
    MoveTo({-60, 0});
    world.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(scroll->isDragging());
    // The content follows the finger from where the drag began.
    MoveTo({-100, 0});
    world.Step();
    // The drag began with the finger at -60, so reaching -100 moves the content by -40. The 60
    // units covered before that are not added.
    EXPECT_NEAR(content.position().x, Screen({-40, 0}).x, 1e-3f);
    // The finger returns to where it pressed before lifting, and still no click may follow: once a
    // drag has taken over, the press is not restored.
    MoveTo({0, 0});
    world.Step();
    Up({0, 0});
    world.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(PointerRouting, AHandlerThatDestroysItsElementEndsThePressQuietly) {
    struct SelfDestroying : Behaviour, PointerDownHandler {
        // The element goes away while its own handler is running, so both the rest of this
        // dispatch and the release later in the tap must cope with a press whose target no longer
        // exists.
        void OnPointerDown(const PointerEventData&) override { DestroyImmediate(&gameObject()); }
    };
    MakeImage("doomed", root(), {0, 0}, {50, 50}).gameObject().AddComponent<SelfDestroying>();
    Tap({0, 0});
    EXPECT_TRUE(NamesUnder({0, 0}).empty());
}

}  // namespace
}  // namespace kivo
