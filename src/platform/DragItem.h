#pragma once

#include "platform/FolderItem.h"
#include "platform/StyledText.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QDropEvent;
class QMimeData;
class QObject;
class QWidget;

// What a drag carries to its drop: one or more items, each with data by
// type, private data, text, styled text and a file. A drop of several files
// is several items; NextItem steps from one to the next.
//
// Public data and text reach other programs as well. Private data, and the
// styled text in this program's own form, stay inside this program: another
// program, and another run of this one, never sees them. Text uses CR as the
// paragraph break, as all text inside the program does.
class DragItem
{
public:
    enum Action { DragActionDefault = 0, DragActionCopy = 1, DragActionMove = 2, DragActionLink = 3 };

    DragItem();

    // The current item's contents. Reading what the item does not offer
    // gives an empty value.
    bool MacDataAvailable(const QString &type) const;
    QString MacData(const QString &type) const;
    void setMacData(const QString &type, const QString &data);
    bool PrivateMacDataAvailable(const QString &type) const;
    QString PrivateMacData(const QString &type) const;
    void setPrivateMacData(const QString &type, const QString &data);
    bool TextAvailable() const;
    QString Text() const;
    void setText(const QString &text);
    // Offered as this program's styled text or as RTF from anywhere.
    bool StyledTextAvailable() const;
    std::optional<::StyledText> StyledText() const;
    void setStyledText(const ::StyledText &text);
    bool RTFDataAvailable() const;
    QByteArray RTFData() const;
    void setRTFData(const QByteArray &rtf);
    bool FolderItemAvailable() const;
    std::optional<::FolderItem> FolderItem() const;
    void setFolderItem(const ::FolderItem &file);
    // Data of a desktop format (a MIME type) as it travels.
    bool RawDataAvailable(const QString &mimeType) const;
    QByteArray RawData(const QString &mimeType) const;
    void setRawData(const QString &mimeType, const QByteArray &data);

    int ItemCount() const { return int(m_items.size()); }
    // Makes the next item current; false, staying on the last, when there
    // is none.
    bool NextItem();
    // Appends an empty item and makes it current.
    void AddItem();
    // Back to the first item.
    void Rewind() { m_current = 0; }

    // Where the drop happened, in the coordinates of the control dropped on.
    int DropLeft() const { return m_dropPoint.x(); }
    int DropTop() const { return m_dropPoint.y(); }
    void setDropPoint(QPoint at) { m_dropPoint = at; }

    // The widget the drag started from, when it started in this program.
    QObject *source() const { return m_source; }
    void setSource(QObject *source) { m_source = source; }

    // The desktop format a data type travels as: "dragSection" becomes
    // "application/x-quovelle-dragSection"; other characters than letters,
    // digits and "-" are written as "_" and two hexadecimal digits.
    static QString mimeTypeFor(const QString &type);

    // For other programs only the public parts; within this program the
    // whole item travels with the data.
    std::unique_ptr<QMimeData> toMimeData(bool withinProgram = true) const;
    // Everything a drop offers; private parts only from within this program.
    static DragItem fromMimeData(const QMimeData *data);
    static Action actionFor(Qt::DropAction action);

    // Runs a real drag from widget, which owns it, and returns when it ends.
    Action Drag(QWidget *from) const;

    // Delivers the drag to target as the desktop would: enter, move and
    // drop at point (in the coordinates of a scroll area's viewport), the
    // drop only when the target took the move. True when the drop was
    // taken. Offscreen tests drive drops this way; withinProgram false
    // makes the drag one from another program.
    static bool simulateDrop(QWidget *target, const DragItem &item, QPoint at, Action action = DragActionCopy,
                             bool withinProgram = true);

    // Which drops a control takes: data of one of the types, public or
    // private; text; files of one of the file types.
    struct AcceptedTypes
    {
        QStringList macTypes;
        QStringList fileTypes;
        bool text = false;

        bool any() const { return text || !macTypes.isEmpty() || !fileTypes.isEmpty(); }
        // True when any item offers one of them.
        bool accepts(const DragItem &drag) const;
        // The same for a drag under way; from another program it looks at
        // the formats offered and the files' names, not at the data.
        bool accepts(const QMimeData *data) const;
    };

    // Says whether a file is of a file type named by AcceptFileDrop. The
    // program's file-type table answers; without one a type matches the
    // file's four-character type or its extension, ignoring case.
    using FileTypeMatcher = std::function<bool(const ::FolderItem &file, const QString &fileType)>;
    static void setFileTypeMatcher(FileTypeMatcher matcher);
    static bool fileIsOfType(const ::FolderItem &file, const QString &fileType);

private:
    struct Item
    {
        QMap<QString, QString> macData;
        QMap<QString, QString> privateData;
        QMap<QString, QByteArray> rawData;
        std::optional<QString> text;
        std::optional<::StyledText> styledText;
        std::optional<QByteArray> rtf;
        std::optional<::FolderItem> file;
    };

    const Item &item() const { return m_items[m_current]; }
    Item &item() { return m_items[m_current]; }

    std::vector<Item> m_items;
    int m_current = 0;
    QPoint m_dropPoint;
    QPointer<QObject> m_source;
};
