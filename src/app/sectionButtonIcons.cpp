/*
 * Builds the pictures of the section buttons from icons and masks and stores them in globals. A
 * normal look is an icon drawn through one mask, a pressed look is the same icon through another,
 * and a greyed look is made from the finished normal one. The arrays are matched by position, so
 * their order must stay the same.
 */
#include "app/sectionButtonIcons.h"

#include "core/applicationResources.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_icons.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Resources.h"
#include "platform/RuntimeException.h"

#include <array>

namespace {

constexpr int kButtonWidth = 21;
constexpr int kButtonHeight = 22;
constexpr int kButtonDepth = 32;

using IconAccessor = std::shared_ptr<Picture> (*)();

// The icon drawn through the mask, on a new button-sized picture.
std::shared_ptr<Picture> buttonLook(IconAccessor icon, IconAccessor mask)
{
    std::shared_ptr<Picture> look = NewPicture(kButtonWidth, kButtonHeight, kButtonDepth);
    const std::shared_ptr<Picture> iconPicture = icon();
    const std::shared_ptr<Picture> maskPicture = mask();
    // A throw here ends the whole build; looks stored before it stay in their globals.
    if (!look || !iconPicture || !maskPicture)
        throw NilObjectException(QStringLiteral("A section button's picture could not be made"));
    look->Graphics()->DrawPicture(*iconPicture, 0, 0);
    // Goes into the new picture's own mask, so one mask picture can serve all six icons.
    look->Mask()->Graphics()->DrawPicture(*maskPicture, 0, 0);
    return look;
}

} // namespace

bool makeSectionButtonIcons()
{
    if (!hasResourceFile())
        return false;
    iCantEdit = resourceColorIcon(137);
    iDragButton = resourceColorIcon(140);
    iFirst = resourceColorIcon(150);
    iPrevious = resourceColorIcon(151);
    iNext = resourceColorIcon(152);
    iLast = resourceColorIcon(153);

    const std::array<IconAccessor, 6> icons = {section1icon, section2icon, section3icon,
                                               section4icon, section5icon, section6icon};
    // Holds the addresses of the globals, so the loops write straight into them. Index 2 pairs
    // section3icon with iSectionDup, iSectionDupDisabled and iSectionIconPushed[2].
    const std::array<std::shared_ptr<Picture> *, 6> normal = {&iSectionNew,   &iSectionName, &iSectionDup,
                                                              &iSectionMerge, &iSectionMove, &iSectionTrash};
    const std::array<std::shared_ptr<Picture> *, 6> disabled = {
        &iSectionNewDisabled,   &iSectionNameDisabled, &iSectionDupDisabled,
        &iSectionMergeDisabled, &iSectionMoveDisabled, &iSectionTrashDisabled};
    for (size_t i = 0; i < icons.size(); ++i)
        *normal[i] = buttonLook(icons[i], sectionIconMask);
    // Adds places only when the list is short of six, since the loop below assigns by index and
    // can't grow it.
    while (iSectionIconPushed.size() < int(icons.size()))
        iSectionIconPushed.append(nullptr);
    for (size_t i = 0; i < icons.size(); ++i)
        iSectionIconPushed[int(i)] = buttonLook(icons[i], sectionBlueIconMask);
    // Must come after the normal looks are made, as it reads them.
    for (size_t i = 0; i < icons.size(); ++i)
        *disabled[i] = MakeGrayIcon(*normal[i]);

    iRightTriangle = resourceColorIcon(180);
    iStylePict = resourceColorIcon(181);
    return true;
}
