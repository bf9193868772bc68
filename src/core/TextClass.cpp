/*
 * Copies a section record and reads its content, where the styled text takes precedence over the
 * plain text when there is one.
 */
#include "core/TextClass.h"

#include "core/infoClass.h"
#include "core/styledTextModule.h"
#include "platform/StyledText.h"

std::shared_ptr<TextClass> TextClass::duplicate() const
{
    auto copy = std::make_shared<TextClass>();
    copy->bgColor = bgColor;
    copy->name = name;
    copy->scrollPosition = scrollPosition;
    copy->selLength = selLength;
    copy->selStart = selStart;
    copy->text = text;
    // info is duplicated rather than shared, so counts taken for one record do not show up in the
    // other.
    copy->info = info ? info->duplicate() : std::make_shared<infoClass>();
    copy->sText = sText ? copyStyledText(sText) : std::make_shared<StyledText>();
    return copy;
}

QString TextClass::shownText() const
{
    return sText ? sText->Text() : text;
}

StyledText TextClass::storedStyledText() const
{
    StyledText styled;
    if (sText)
        styled = *sText;
    else
        styled.setText(text);
    return styled;
}
