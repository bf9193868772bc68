#pragma once

// The two homes of an edit field that its tests run in: shown in a window,
// or hidden with no widget at all.
#include "platform/EditField.h"

#include <memory>
#include <QWidget>

enum class Home { Shown, Hidden };

// A field in the fields' default face; a shown one is a child of window.
inline std::unique_ptr<EditField> makeField(Home home, QWidget *window)
{
    auto field = home == Home::Shown ? std::make_unique<EditField>(window) : std::make_unique<EditField>();
    field->setTextFont(QStringLiteral("Geneva"));
    field->setTextSize(12);
    return field;
}
