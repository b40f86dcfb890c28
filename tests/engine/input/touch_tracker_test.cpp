/*
 * Tests how TouchTracker turns raw finger events into one list of touches per frame. Each test
 * feeds the events of a frame, calls NextFrame and compares the touches, including their order,
 * phase, position and delta. Scenarios in a table cover the usual phases, and separate tests cover
 * the multi-touch switch and the limit on fingers.
 */
#include "engine/input/touch_tracker.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kivo {

// Lets a failed comparison print touches in readable form. It stands outside the unnamed namespace
// because GoogleTest finds it through the namespace of Touch.
std::ostream& operator<<(std::ostream& out, const Touch& touch) {
    // Indexed by the value of the phase, so the names must follow the order of TouchPhase, and a
    // new phase needs its name here to keep the index in range.
    static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return out << "{finger " << touch.fingerId << " " << kPhases[static_cast<int>(touch.phase)] << " at ("
               << touch.position.x << ", " << touch.position.y << ") delta (" << touch.deltaPosition.x << ", "
               << touch.deltaPosition.y << ")}";
}

namespace {

enum class Kind { Down, Move, Up, Cancel };
struct RawEvent {
    Kind kind;
    int finger;
    Vec2 position;
};

// The events arrive before NextFrame is called, and expected is the full list of touches
// afterwards, so an empty list means that no touch may be reported.
struct Frame {
    std::vector<RawEvent> events;
    std::vector<Touch> expected;
};

struct Scenario {
    std::string name;
    std::vector<Frame> frames;
};

RawEvent Down(int finger, float x, float y) { return {Kind::Down, finger, {x, y}}; }
RawEvent Move(int finger, float x, float y) { return {Kind::Move, finger, {x, y}}; }
RawEvent Up(int finger, float x, float y) { return {Kind::Up, finger, {x, y}}; }
// The position is only a filler, since Feed does not pass it on for a cancel.
RawEvent Cancel(int finger) { return {Kind::Cancel, finger, {0, 0}}; }

// The delta defaults to zero, which suits touches that begin or stay still.
Touch T(int finger, TouchPhase phase, float x, float y, float dx = 0, float dy = 0) {
    return Touch{finger, phase, {x, y}, {dx, dy}};
}

using P = TouchPhase;

void Feed(TouchTracker& tracker, const std::vector<RawEvent>& events) {
    for (const RawEvent& e : events) {
        switch (e.kind) {
        case Kind::Down: tracker.Down(e.finger, e.position); break;
        case Kind::Move: tracker.Move(e.finger, e.position); break;
        case Kind::Up: tracker.Up(e.finger, e.position); break;
        case Kind::Cancel: tracker.Cancel(e.finger); break;
        }
    }
}

// Works on the caller's tracker, so a test can run some frames, change a setting and go on with
// the same fingers. Frame numbers in messages start at 0 again on each call.
void RunFrames(TouchTracker& tracker, const std::vector<Frame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Feed(tracker, frames[i].events);
        tracker.NextFrame();
        const std::vector<Touch> actual(tracker.touches().begin(), tracker.touches().end());
        EXPECT_EQ(actual, frames[i].expected) << "frame " << i;
    }
}

// The scenarios rest on one rule: a finger shows one phase per frame, and events that would need a
// second one wait. Two taps by finger 0 in one frame therefore take four frames: Began, Ended,
// Began, Ended. Waiting is separate for each finger, so finger 1 can begin while the up of finger
// 0 is held back.
class PhaseSynthesis : public ::testing::TestWithParam<Scenario> {};

TEST_P(PhaseSynthesis, GivesEachFrameItsTouches) {
    TouchTracker tracker;
    RunFrames(tracker, GetParam().frames);
}

// Moves within a frame are summed: from (0, 0) by way of (3, 0) to (5, 4) gives a single Moved
// with delta (5, 4), and a move to the same place counts as Stationary. A move in the frame of the
// down shifts the start instead, so the touch begins at (8, 8) with no delta. An up can carry
// motion too: beginning at (10, 20) and lifting at (12, 20) gives Ended with delta (2, 0).
INSTANTIATE_TEST_SUITE_P(
    Touches, PhaseSynthesis,
    ::testing::Values(
        Scenario{"DownAndUpInOneFrameStillBeginThenEnd",
                 {{{Down(0, 10, 20), Up(0, 12, 20)}, {T(0, P::Began, 10, 20)}},
                  {{}, {T(0, P::Ended, 12, 20, 2, 0)}},
                  {{}, {}}}},
        Scenario{"TwoTapsInOneFrameKeepTheirOrder",
                 {{{Down(0, 1, 1), Up(0, 1, 1), Down(0, 5, 5), Up(0, 5, 5)}, {T(0, P::Began, 1, 1)}},
                  {{}, {T(0, P::Ended, 1, 1)}},
                  {{}, {T(0, P::Began, 5, 5)}},
                  {{}, {T(0, P::Ended, 5, 5)}},
                  {{}, {}}}},
        Scenario{"MovesOfAFrameAddUpAndStillnessIsStationary",
                 {{{Down(0, 0, 0)}, {T(0, P::Began, 0, 0)}},
                  {{Move(0, 3, 0), Move(0, 5, 4)}, {T(0, P::Moved, 5, 4, 5, 4)}},
                  {{}, {T(0, P::Stationary, 5, 4)}},
                  {{Move(0, 5, 4)}, {T(0, P::Stationary, 5, 4)}},
                  {{Up(0, 6, 4)}, {T(0, P::Ended, 6, 4, 1, 0)}}}},
        Scenario{"AMoveInTheFrameOfTheDownMovesTheBeginning",
                 {{{Down(0, 0, 0), Move(0, 8, 8)}, {T(0, P::Began, 8, 8)}},
                  {{}, {T(0, P::Stationary, 8, 8)}}}},
        Scenario{"TwoFingersKeepTheirOwnPhases",
                 {{{Down(0, 1, 1), Down(1, 9, 9)}, {T(0, P::Began, 1, 1), T(1, P::Began, 9, 9)}},
                  {{Move(1, 9, 7)}, {T(0, P::Stationary, 1, 1), T(1, P::Moved, 9, 7, 0, -2)}},
                  {{Up(0, 1, 1)}, {T(0, P::Ended, 1, 1), T(1, P::Stationary, 9, 7)}},
                  {{Down(2, 4, 4)}, {T(1, P::Stationary, 9, 7), T(2, P::Began, 4, 4)}}}},
        Scenario{"CancelEndsWithCanceledInItsOwnFrame",
                 {{{Down(3, 2, 2), Cancel(3)}, {T(3, P::Began, 2, 2)}},
                  {{}, {T(3, P::Canceled, 2, 2)}},
                  {{}, {}}}},
        Scenario{"EventsOfUnknownFingersAreIgnored",
                 {{{Move(4, 1, 1), Up(5, 1, 1)}, {}},
                  {{Down(4, 1, 1)}, {T(4, P::Began, 1, 1)}}}},
        Scenario{"AWaitingUpDoesNotHoldBackOtherFingers",
                 {{{Down(0, 0, 0), Up(0, 1, 0), Down(1, 5, 5)}, {T(0, P::Began, 0, 0), T(1, P::Began, 5, 5)}},
                  {{Move(1, 6, 5)}, {T(0, P::Ended, 1, 0, 1, 0), T(1, P::Moved, 6, 5, 1, 0)}}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// In the last frame finger 1 lifts and comes down again. Its ignored touch has no Ended to report,
// so the new one begins in that same frame.
TEST(MultiTouchOff, ReportsOnlyTheFirstFingerUntilTheOthersLift) {
    TouchTracker tracker;
    tracker.SetMultiTouchEnabled(false);
    RunFrames(tracker, {{{Down(0, 1, 1), Down(1, 9, 9)}, {T(0, P::Began, 1, 1)}},
                        {{Move(1, 8, 8)}, {T(0, P::Stationary, 1, 1)}},
                        {{Up(0, 1, 1)}, {T(0, P::Ended, 1, 1)}},
                        // Finger 1 is still down from before: it stays ignored until it lifts.
                        {{Move(1, 7, 7)}, {}},
                        {{Up(1, 7, 7), Down(1, 3, 3)}, {T(1, P::Began, 3, 3)}}});
}

TEST(MultiTouchOff, SwitchingItOffCancelsEveryFingerButTheFirst) {
    TouchTracker tracker;
    RunFrames(tracker, {{{Down(0, 1, 1), Down(1, 9, 9), Down(2, 5, 5)},
                         {T(0, P::Began, 1, 1), T(1, P::Began, 9, 9), T(2, P::Began, 5, 5)}}});
    // Switched between two frames, so the cancellations appear in the next one. Finger 1 is
    // canceled at (9, 9), its last reported place, and the move to (8, 8) has no effect.
    tracker.SetMultiTouchEnabled(false);
    RunFrames(tracker,
              {{{Move(1, 8, 8)}, {T(0, P::Stationary, 1, 1), T(1, P::Canceled, 9, 9), T(2, P::Canceled, 5, 5)}},
               {{Move(1, 7, 7), Up(2, 5, 5)}, {T(0, P::Stationary, 1, 1)}}});
}

TEST(TouchTracker, FingersBeyondTheLimitAreIgnored) {
    TouchTracker tracker;
    // The loop includes kMaxTouches itself, so it sends one finger more than fits. The last touch
    // reported must then be finger kMaxTouches - 1, which shows that the late finger was dropped
    // and did not replace an earlier one.
    for (int finger = 0; finger <= TouchTracker::kMaxTouches; ++finger) tracker.Down(finger, Vec2(finger, 0));
    tracker.NextFrame();
    ASSERT_EQ(tracker.touches().size(), static_cast<std::size_t>(TouchTracker::kMaxTouches));
    EXPECT_EQ(tracker.touches().back().fingerId, TouchTracker::kMaxTouches - 1);
}

}  // namespace
}  // namespace kivo
