#include "flight/FlightNotices.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the flight window's boxes show, in order, after `raise` raised messages and the window
// (shown or not) took them one by one, the pilot closing each.
QStringList shown(const std::function<void(tv::FlightMessages&)>& raise, bool windowShown = true)
{
    tv::FlightMessages messages;
    raise(messages);
    QStringList texts;
    while (const auto m = messages.take(windowShown)) {
        texts << m->text;
        messages.shown();
    }
    return texts;
}

} // namespace

TEST(FlightMessages, EachIsToldOnceByTheWindowShownAndASwitchTellsOne)
{
    const struct
    {
        const char* what;
        std::function<void(tv::FlightMessages&)> raise;
        bool windowShown;
        QStringList told;
    } cases[] = {
        {"two actions, two messages",
         [](auto& m) { m.raise("A"), m.raise("B"); },
         true,
         {"A", "B"}},
        {"the same message while it waits",
         [](auto& m) { m.raise("A"), m.raise("A"); },
         true,
         {"A"}},
        {"a switch to the window: its first message only",
         [](auto& m) {
             m.switchBegins(), m.raise("map"), m.raise("routes"), m.switchEnds(), m.raise("C");
         },
         true,
         {"map", "C"}},
        {"raised before the switch: dropped",
         [](auto& m) { m.raise("old"), m.switchBegins(), m.raise("new"), m.switchEnds(); },
         true,
         {"new"}},
        {"another window is shown", [](auto& m) { m.raise("A"); }, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.raise, c.windowShown), c.told) << c.what;

    // A message on screen is not raised again until the pilot closed it.
    tv::FlightMessages messages;
    messages.raise("A");
    ASSERT_TRUE(messages.take(true));
    EXPECT_FALSE(messages.raise("A"));
    messages.shown();
    EXPECT_TRUE(messages.raise("A"));
}
