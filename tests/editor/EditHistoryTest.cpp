// Undo and redo: every step, its words, and the keystrokes of one typed value as one step.
#include "editor/EditHistory.h"

#include <gtest/gtest.h>

namespace {

// Drives an edit history with layouts that differ only in their countdown, so one number tells
// which state is current. The tests apply labelled steps, walk back and forth through them, and
// check the countdown, the labels and the step count, which includes the starting layout.
content::LevelLayout withCountdown(float seconds)
{
    content::LevelLayout layout;
    layout.level = 9;
    layout.timerTableSeconds = seconds;
    return layout;
}

float countdown(const editor::EditHistory& history)
{
    return history.current().timerTableSeconds;
}

TEST(EditHistory, UndoesAndRedoesEveryStepWithItsWords)
{
    editor::EditHistory history(withCountdown(60));
    EXPECT_FALSE(history.canUndo());
    history.apply(withCountdown(70), "Set 70");
    history.apply(withCountdown(80), "Set 80");
    EXPECT_EQ(history.undoLabel(), "Set 80");
    const auto before = history.version();
    ASSERT_TRUE(history.undo());
    EXPECT_GT(history.version(), before) << "an undo is a change the verdict and the draft follow";
    EXPECT_EQ(countdown(history), 70);
    EXPECT_EQ(history.redoLabel(), "Set 80");
    ASSERT_TRUE(history.undo());
    // The starting layout is current again, so there is nothing to undo: the call returns false
    // and the countdown stays at 60.
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(countdown(history), 60);
    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(countdown(history), 80);
}

TEST(EditHistory, ANewStepAfterAnUndoDropsWhatWasUndone)
{
    editor::EditHistory history(withCountdown(60));
    history.apply(withCountdown(70), "Set 70");
    history.undo();
    history.apply(withCountdown(90), "Set 90");
    EXPECT_FALSE(history.canRedo());
    history.undo();
    EXPECT_EQ(countdown(history), 60);
    // The start at 60 and the new 90; the undone 70 no longer counts.
    EXPECT_EQ(history.steps(), 2u);
}

TEST(EditHistory, KeystrokesOfOneValueAreOneStepUntilSealed)
{
    editor::EditHistory history(withCountdown(60));
    history.apply(withCountdown(9), "Set the countdown", "countdown");
    history.apply(withCountdown(90), "Set the countdown", "countdown");
    history.seal();
    history.apply(withCountdown(95), "Set the countdown", "countdown");
    history.apply(withCountdown(120), "Set 120", "other");
    // These are 60, 90, 95 and 120: the second keystroke replaced 9 within its step, and the seal
    // made 95 a new step despite the same key.
    EXPECT_EQ(history.steps(), 4u);
    history.undo();
    history.undo();
    EXPECT_EQ(countdown(history), 90);
    history.undo();
    EXPECT_EQ(countdown(history), 60);
}

}
