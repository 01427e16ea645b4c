/*
 * Turns a callsign into a file name: path separators, reserved characters, dots and control bytes
 * all become underscores.
 */
#include "call_file_name.h"

std::string CallFileName(const std::string& call) {
    std::string name = call.empty() ? "_" : call;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || c == '.' || static_cast<unsigned char>(c) < 32)
            c = '_';
    return name;
}
