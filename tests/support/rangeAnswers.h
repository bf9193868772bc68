#pragma once

#include "platform/Listbox.h"
#include "platform/ModalAnswers.h"
#include "platform/Window.h"
#include "sections/RangeDialog.h"

#include <functional>
#include <QList>
#include <QString>

// Answers the next range dialog by ticking exactly the given rows (from 0)
// and pressing OK; then runs after, as if the document changed behind the
// choice.
inline void answerRangeWithRows(const QList<int> &rows, std::function<void()> after = {})
{
    ModalAnswers::push([=](Window &window) {
        auto &dialog = dynamic_cast<RangeDialog &>(window);
        Listbox &list = dialog.ListBox1();
        for (int r = 0; r < list.ListCount(); ++r)
            list.setCell(r, 0, rows.contains(r) ? QStringLiteral("\u221A") : QStringLiteral(" "));
        dialog.OKButton_Action();
        if (after)
            after();
    });
}
