/*
 * Tests the hook an EditField can carry, a layer that adds its own items to the contextual menu
 * and handles the choices that are its own. On a click the hook adds its items first, then the
 * field's handler adds more; the choice goes to the hook and, if the hook declines it, to the
 * field's action handler. All parties write to one shared log, so its lines show who was called
 * and in what order.
 */
#include "platform/ContextualMenu.h"
#include "platform/EditField.h"
#include "platform/MenuItem.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QWidget>

namespace {

// A layer that puts one item of its own before the field's, and notes what
// it is given and when it goes.
class RecordingHook : public EditFieldHook
{
public:
    RecordingHook(QStringList &log, const QString &item) : m_log(log), m_item(item) {}
    ~RecordingHook() override { m_log << "gone " + m_item; }
    void AddContextualItems(MenuItem &base, int x, int y) override
    {
        m_log << QStringLiteral("hook builds on %1 items at %2,%3").arg(base.Count()).arg(x).arg(y);
        base.Append(m_item, m_item);
    }
    bool ContextualItemChosen(MenuItem &hitItem) override
    {
        // Returning false declines the item and lets it go on to the field's own handler.
        if (hitItem.Name() != m_item)
            return false;
        m_log << "hook does " + hitItem.Name();
        return true;
    }

private:
    QStringList &m_log;
    QString m_item;
};

class EditFieldHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field.onConstructContextualMenu = [this](MenuItem &base, int, int) {
            log << QStringLiteral("field builds on %1 items").arg(base.Count());
            base.Append("own", "own");
            return true;
        };
        field.onContextualMenuAction = [this](MenuItem &item) {
            log << "field does " + item.Name();
            return true;
        };
    }
    void TearDown() override { ContextualMenu::clear(); }

    // The item names of the menu a click shows, the item called choice chosen.
    QStringList click(const QString &choice)
    {
        QStringList shown;
        // This answer runs inside contextualClick below, so shown is still alive when it is filled
        // through the reference.
        ContextualMenu::push([&shown, choice](MenuItem &base) -> MenuItem * {
            for (int i = 0; i < base.Count(); ++i)
                shown << base.Item(i)->Name();
            return base.Child(choice);
        });
        field.contextualClick(5, 6);
        return shown;
    }

    // Has to be declared before field: members are destroyed in reverse order, and a hook still
    // owned by the field writes its "gone" line to this log from its destructor.
    QStringList log;
    QWidget parent;
    EditField field{&parent};
};

TEST_F(EditFieldHookTest, TheHooksItemsComeFirstAndItsOwnChoicesComeBackToIt)
{
    field.setHook(std::make_unique<RecordingHook>(log, "spell"));
    struct Case
    {
        const char *choice;
        QStringList log;
    };
    // The counts prove the order: the hook starts with 0 items and the field finds 1. The choice
    // "none" names no item, so the menu is built but neither side acts.
    const Case cases[] = {
        {"spell", {"hook builds on 0 items at 5,6", "field builds on 1 items", "hook does spell"}},
        {"own", {"hook builds on 0 items at 5,6", "field builds on 1 items", "field does own"}},
        {"none", {"hook builds on 0 items at 5,6", "field builds on 1 items"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        log.clear();
        EXPECT_EQ(click(c.choice), (QStringList{"spell", "own"}));
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(EditFieldHookTest, TheFieldOwnsItsHookAndANewOneReplacesIt)
{
    {
        QWidget other;
        // Held by pointer so that the field can be destroyed in the middle of the test and the log
        // read afterwards.
        auto owner = std::make_unique<EditField>(&other);
        owner->setHook(std::make_unique<RecordingHook>(log, "first"));
        owner->setHook(std::make_unique<RecordingHook>(log, "second"));
        // The first hook is destroyed as soon as it is replaced, not when the field goes.
        EXPECT_EQ(log, QStringList{"gone first"});
        EXPECT_NE(owner->hook(), nullptr);
        owner.reset();
        EXPECT_EQ(log, (QStringList{"gone first", "gone second"}));
    }
    // A field without a contextual menu of its own leaves the menu to the
    // desktop, hook or none.
    log.clear();
    // Without this handler no menu is built at all, so the hook isn't asked either and the queued
    // answer stays unused.
    field.onConstructContextualMenu = nullptr;
    field.setHook(std::make_unique<RecordingHook>(log, "spell"));
    ContextualMenu::pushChoice("spell");
    field.contextualClick(0, 0);
    EXPECT_EQ(ContextualMenu::pending(), 1);
    EXPECT_TRUE(log.isEmpty());
    // Null is allowed and leaves the field without a hook.
    field.setHook(nullptr);
    EXPECT_EQ(field.hook(), nullptr);
}

} // namespace
