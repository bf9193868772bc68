# Makes the spelling word list of the support files from a system word list:
# one word a line, LF line ends, no empty lines.
#   cmake -D SOURCE=<word list> -D TARGET=<EnglishUS.txt> -P makeWordList.cmake
file(READ "${SOURCE}" words)
string(REPLACE "\r" "" words "${words}")
string(REGEX REPLACE "\n\n+" "\n" words "${words}")
string(REGEX REPLACE "^\n+" "" words "${words}")
string(REGEX REPLACE "\n+$" "" words "${words}")
string(APPEND words "\n")
file(WRITE "${TARGET}.part" "${words}")
file(RENAME "${TARGET}.part" "${TARGET}")
