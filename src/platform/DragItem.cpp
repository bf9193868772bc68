/*
 * Holds what a drag carries, as one or more items with several forms of data each, and translates
 * it to and from Qt's mime data. Drag and simulateDrop both pack the items with toMimeData; a
 * receiver unpacks them with fromMimeData or asks AcceptedTypes whether they suit it. Mime data
 * made for use within the program carries a copy of the whole DragItem, which the receiving side
 * recognises by its C++ type. Other mime data is rebuilt from its formats, so private data and the
 * division into items are not carried over that way.
 */
#include "platform/DragItem.h"

#include <algorithm>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

const QString kPublicPrefix = QStringLiteral("application/x-quovelle-");
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlternative = QStringLiteral("application/rtf");

// Within the program a drop sees the very object the drag was started with,
// so the whole item, private parts included, rides along with it; the
// desktop hands other programs only the formats it lists.
class DragMimeData : public QMimeData
{
public:
    explicit DragMimeData(DragItem drag) : m_drag(std::move(drag)) {}
    const DragItem &drag() const { return m_drag; }

private:
    DragItem m_drag;
};

// Text in a DragItem ends its lines with a carriage return, while Qt text uses a line feed.
// textFromQt goes the other way.
QString textToQt(const QString &text)
{
    QString converted = text;
    converted.replace(QChar(0x0D), QChar(0x0A));
    return converted;
}

QString textFromQt(const QString &text)
{
    QString converted = text;
    // The pairs go first; otherwise the line feed of each pair would become a second carriage
    // return and add an empty line.
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    converted.replace(QChar(0x0A), QChar(0x0D));
    // U+2029 is Unicode's paragraph separator, which also counts as a line end here.
    converted.replace(QChar(0x2029), QChar(0x0D));
    return converted;
}

// Undoes mimeTypeFor, and gives no value for a format without the prefix or with a broken escape.
// Bytes are gathered before decoding because one character outside ASCII is spread over several
// escapes.
std::optional<QString> typeFromMime(const QString &mime)
{
    if (!mime.startsWith(kPublicPrefix))
        return std::nullopt;
    const QString encoded = mime.mid(kPublicPrefix.size());
    QByteArray bytes;
    for (int i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == QLatin1Char('_') && i + 2 < encoded.size()) {
            bool ok = false;
            const int code = encoded.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            bytes += char(code);
            // Skips the two hexadecimal digits; the loop's own step passes the underscore.
            i += 2;
        } else {
            bytes += encoded[i].toLatin1();
        }
    }
    return QString::fromUtf8(bytes);
}

// Names the formats that fromMimeData must not file as raw data. Names with the prefix are
// included, so one that typeFromMime cannot decode is dropped.
bool isMappedFormat(const QString &mime)
{
    return mime.startsWith(QLatin1String("text/plain")) || mime == QLatin1String("text/uri-list") ||
           mime == kRtfMime || mime == kRtfMimeAlternative || mime.startsWith(QLatin1String("image/")) ||
           mime == QLatin1String("application/x-qt-image") || mime.startsWith(kPublicPrefix);
}

Qt::DropAction toQt(DragItem::Action action)
{
    switch (action) {
    case DragItem::DragActionMove:
        return Qt::MoveAction;
    case DragItem::DragActionLink:
        return Qt::LinkAction;
    // The default action is offered as a copy.
    default:
        return Qt::CopyAction;
    }
}

DragItem::FileTypeMatcher &fileTypeMatcher()
{
    // Empty until setFileTypeMatcher fills it; fileIsOfType then uses its own rule.
    static DragItem::FileTypeMatcher matcher;
    return matcher;
}

// QMimeData reports the file names of a drop of files as its text too; text
// is what the drag offers as text of its own.
bool offersText(const QMimeData *data)
{
    const QStringList formats = data->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString &format) { return format.startsWith(QLatin1String("text/plain")); });
}

std::vector<FolderItem> localFiles(const QMimeData *data)
{
    std::vector<FolderItem> files;
    if (!data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile());
    return files;
}

} // namespace

// Starts with one empty item, which fromMimeData relies on when it fills the front one.
DragItem::DragItem() : m_items(1)
{
}

bool DragItem::MacDataAvailable(const QString &type) const
{
    return item().macData.contains(type);
}

QString DragItem::MacData(const QString &type) const
{
    // A missing type gives an empty string, just as empty data does; MacDataAvailable tells the
    // two apart.
    return item().macData.value(type);
}

void DragItem::setMacData(const QString &type, const QString &data)
{
    item().macData.insert(type, data);
}

bool DragItem::PrivateMacDataAvailable(const QString &type) const
{
    return item().privateData.contains(type);
}

QString DragItem::PrivateMacData(const QString &type) const
{
    return item().privateData.value(type);
}

void DragItem::setPrivateMacData(const QString &type, const QString &data)
{
    // toMimeData does not list private data as a format, so it reaches a receiver only inside the
    // copied DragItem.
    item().privateData.insert(type, data);
}

bool DragItem::TextAvailable() const
{
    return item().text.has_value();
}

QString DragItem::Text() const
{
    return item().text.value_or(QString());
}

void DragItem::setText(const QString &text)
{
    item().text = text;
}

bool DragItem::StyledTextAvailable() const
{
    return item().styledText.has_value() || item().rtf.has_value();
}

std::optional<StyledText> DragItem::StyledText() const
{
    return item().styledText;
}

// The leading colons are needed because inside the class the plain name means the member function.
void DragItem::setStyledText(const ::StyledText &text)
{
    item().styledText = text;
}

bool DragItem::RTFDataAvailable() const
{
    return item().rtf.has_value();
}

QByteArray DragItem::RTFData() const
{
    return item().rtf.value_or(QByteArray());
}

void DragItem::setRTFData(const QByteArray &rtf)
{
    item().rtf = rtf;
}

bool DragItem::FolderItemAvailable() const
{
    return item().file.has_value();
}

std::optional<FolderItem> DragItem::FolderItem() const
{
    return item().file;
}

void DragItem::setFolderItem(const ::FolderItem &file)
{
    item().file = file;
}

bool DragItem::RawDataAvailable(const QString &mimeType) const
{
    return item().rawData.contains(mimeType);
}

QByteArray DragItem::RawData(const QString &mimeType) const
{
    return item().rawData.value(mimeType);
}

void DragItem::setRawData(const QString &mimeType, const QByteArray &data)
{
    item().rawData.insert(mimeType, data);
}

bool DragItem::NextItem()
{
    // At the last item the position stays where it is, so a loop can handle the current item first
    // and go on while this returns true.
    if (m_current + 1 >= ItemCount())
        return false;
    ++m_current;
    return true;
}

void DragItem::AddItem()
{
    m_items.emplace_back();
    // The new item becomes the current one, so the setters called next fill it.
    m_current = ItemCount() - 1;
}

QString DragItem::mimeTypeFor(const QString &type)
{
    QString encoded;
    for (const char byte : type.toUtf8()) {
        // Plain char may be signed; going through unsigned char keeps bytes above 127 positive for
        // the escape.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')
            encoded += QLatin1Char(char(c));
        else
            encoded += QStringLiteral("_%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return kPublicPrefix + encoded;
}

std::unique_ptr<QMimeData> DragItem::toMimeData(bool withinProgram) const
{
    std::unique_ptr<QMimeData> data;
    if (withinProgram) {
        DragItem carried = *this;
        // The receiver starts at the first item, wherever the sender's position was.
        carried.Rewind();
        data = std::make_unique<DragMimeData>(std::move(carried));
    } else {
        data = std::make_unique<QMimeData>();
    }
    bool textSet = false;
    QList<QUrl> urls;
    for (const Item &each : m_items) {
        // Mime data holds one value per format, so where several items offer the same type the
        // first one wins.
        for (auto it = each.macData.cbegin(); it != each.macData.cend(); ++it)
            if (!data->hasFormat(mimeTypeFor(it.key())))
                data->setData(mimeTypeFor(it.key()), it.value().toUtf8());
        for (auto it = each.rawData.cbegin(); it != each.rawData.cend(); ++it)
            if (!data->hasFormat(it.key()))
                data->setData(it.key(), it.value());
        // A flag is used instead of hasFormat so that an item's text replaces a "text/plain" entry
        // that came in as raw data.
        if (each.text && !textSet) {
            data->setText(textToQt(*each.text));
            textSet = true;
        }
        if (each.rtf && !data->hasFormat(kRtfMime))
            data->setData(kRtfMime, *each.rtf);
        // A file inside a container has no path another program could open.
        if (each.file && !each.file->Volume())
            urls << QUrl::fromLocalFile(each.file->NativePath());
    }
    // Setting URLs replaces the earlier list, so the files of all items are gathered first and set
    // once.
    if (!urls.isEmpty())
        data->setUrls(urls);
    return data;
}

DragItem DragItem::fromMimeData(const QMimeData *data)
{
    // A drag from this program is returned complete, with its items and private data. Null fails
    // this cast and is dealt with below as an empty drag.
    if (const auto *ours = dynamic_cast<const DragMimeData *>(data)) {
        DragItem drag = ours->drag();
        drag.Rewind();
        return drag;
    }
    DragItem drag;
    if (!data)
        return drag;
    Item &first = drag.m_items.front();
    if (offersText(data))
        first.text = textFromQt(data->text());
    // The two names stand for the same kind of data; "text/rtf" is preferred when both are
    // offered.
    if (data->hasFormat(kRtfMime))
        first.rtf = data->data(kRtfMime);
    else if (data->hasFormat(kRtfMimeAlternative))
        first.rtf = data->data(kRtfMimeAlternative);
    for (const QString &format : data->formats()) {
        if (const std::optional<QString> type = typeFromMime(format))
            first.macData.insert(*type, QString::fromUtf8(data->data(format)));
        else if (!isMappedFormat(format))
            first.rawData.insert(format, data->data(format));
    }
    std::vector<::FolderItem> files = localFiles(data);
    // The first file joins the text and other data in the first item and each further file gets
    // its own, so three files make three items. The reference first is not used from here on,
    // since adding items may move them.
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            drag.m_items.emplace_back();
        drag.m_items.back().file = std::move(files[i]);
    }
    return drag;
}

DragItem::Action DragItem::actionFor(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return DragActionCopy;
    case Qt::MoveAction:
        return DragActionMove;
    case Qt::LinkAction:
        return DragActionLink;
    // A drag that was cancelled or refused ends with Qt's ignore action and is reported as the
    // default action.
    default:
        return DragActionDefault;
    }
}

DragItem::Action DragItem::Drag(QWidget *from) const
{
    // The method is const, so the source is recorded in a copy. A source that is already set is
    // kept.
    DragItem carried = *this;
    if (!carried.m_source)
        carried.m_source = from;
    // The source widget owns the drag, as Qt asks.
    auto *drag = new QDrag(from);
    // QDrag takes ownership of the mime data, hence the release.
    drag->setMimeData(carried.toMimeData().release());
    // Returns only once the drag is over. Copy is what Qt proposes when the user holds no modifier
    // key.
    return actionFor(drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction));
}

// Sends the events of a real drop in their order, enter, move and drop, without a mouse. Returns
// true only if the receiver accepts all three.
bool DragItem::simulateDrop(QWidget *target, const DragItem &item, QPoint at, Action action,
                            bool withinProgram)
{
    QWidget *receiver = target;
    // Qt delivers a scroll area's drag events to its viewport, so that is where they are sent.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        receiver = area->viewport();
    // The events hold only a bare pointer to this data, so it has to live until the last one has
    // been handled.
    const std::unique_ptr<QMimeData> data = item.toMimeData(withinProgram);
    // Offering one action makes it the proposed one.
    const Qt::DropActions offered = toQt(action);
    const QPointF point(at);

    QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    if (!move.isAccepted()) {
        // The receiver has already accepted the enter, so it is told that the drag has left and
        // can undo what it began, such as a highlight.
        QDragLeaveEvent leave;
        QApplication::sendEvent(receiver, &leave);
        return false;
    }
    QDropEvent drop(point, offered, data.get(), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

// One match in one item is enough; the other items may hold nothing that is wanted.
bool DragItem::AcceptedTypes::accepts(const DragItem &drag) const
{
    for (const Item &each : drag.m_items) {
        if (text && each.text)
            return true;
        for (const QString &type : macTypes)
            if (each.macData.contains(type) || each.privateData.contains(type))
                return true;
        if (each.file)
            for (const QString &type : fileTypes)
                if (fileIsOfType(*each.file, type))
                    return true;
    }
    return false;
}

bool DragItem::AcceptedTypes::accepts(const QMimeData *data) const
{
    if (!data)
        return false;
    // Goes through the complete item, because private types appear in no format list and would be
    // missed by the checks below.
    if (dynamic_cast<const DragMimeData *>(data))
        return accepts(fromMimeData(data));
    if (text && offersText(data))
        return true;
    for (const QString &type : macTypes)
        if (data->hasFormat(mimeTypeFor(type)))
            return true;
    if (!fileTypes.isEmpty())
        for (const ::FolderItem &file : localFiles(data))
            for (const QString &type : fileTypes)
                if (fileIsOfType(file, type))
                    return true;
    return false;
}

void DragItem::setFileTypeMatcher(FileTypeMatcher matcher)
{
    // Applies to the whole program. An empty function brings back the built-in rule.
    fileTypeMatcher() = std::move(matcher);
}

bool DragItem::fileIsOfType(const ::FolderItem &file, const QString &fileType)
{
    // A matcher that is set decides alone; the name and MacType are not consulted after it says
    // no.
    if (const FileTypeMatcher &matcher = fileTypeMatcher())
        return matcher(file, fileType);
    const QString name = file.Name();
    // Only the part after the last dot counts, so "a.b.TXT" is of type "txt" but not "b". A name
    // without a dot is judged by its MacType alone.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1).compare(fileType, Qt::CaseInsensitive) == 0)
        return true;
    return file.MacType().compare(fileType, Qt::CaseInsensitive) == 0;
}
