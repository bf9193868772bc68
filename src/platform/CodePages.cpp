#include "platform/CodePages.h"

#include "platform/TextEncoding.h"

#include <map>
#include <memory>

CodePageDecoder::CodePageDecoder(int encodingNumber, bool doubleByte)
    : m_number(encodingNumber)
    , m_doubleByte(doubleByte)
{
}

const CodePageDecoder *CodePageDecoder::forEncoding(int encodingNumber)
{
    static std::map<int, std::unique_ptr<CodePageDecoder>> decoders;
    auto found = decoders.find(encodingNumber);
    if (found != decoders.end())
        return found->second.get();
    if (encodingNumber != 0 && encodingNumber != 1280)
        return nullptr;
    auto made = std::make_unique<CodePageDecoder>(encodingNumber, false);
    return decoders.emplace(encodingNumber, std::move(made)).first->second.get();
}

bool CodePageDecoder::isLeadByte(unsigned char) const
{
    return false;
}

QString CodePageDecoder::decode(const QByteArray &bytes) const
{
    return decodeText(bytes, m_number == 0 ? TextEncoding::MacRoman : TextEncoding::WindowsLatin1);
}
