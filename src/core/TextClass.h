#pragma once

#include "platform/Color.h"

#include <memory>
#include <QString>
#include <QtGlobal>

class StyledText;
class infoClass;

// One section of a document. Records are shared by reference: a record held
// in two places is one record, so whoever needs a second one duplicates it.
class TextClass
{
public:
    QString name;
    // The plain text as last stored from the text area.
    QString text;
    qint32 selStart = 0;
    qint32 selLength = 0;
    std::shared_ptr<StyledText> sText;
    // Nil until the statistics first look at the section or a document
    // brings its counts.
    std::shared_ptr<infoClass> info;
    qint32 scrollPosition = 0;
    // 0 is no colour tag.
    Color bgColor;

    // A copy that shares nothing mutable with this record; its info and
    // sText are never nil.
    std::shared_ptr<TextClass> duplicate() const;
    // The text the section holds now: its styled text's characters where it
    // has one, which is what the list shows when it selects the section.
    QString shownText() const;
    // A copy of what the section stores; one kept as plain text comes in
    // plain styles.
    StyledText storedStyledText() const;
};
