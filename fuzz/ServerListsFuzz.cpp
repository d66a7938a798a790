// Arbitrary bytes as an operator's list file, as what arrives on the
// console and as a console line: a list keeps only names and addresses,
// each once, and reads back the same once written; the console's lines
// hold no line end and are never longer than kept; a command parsed has
// valid names, addresses and numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Core/LineInput.h"
#include "Core/ServerAddress.h"
#include "Network/AccessLists.h"
#include "Network/ConsoleCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kw::AccessList list(true, true);
    list.parse(text, [](const std::string& s) {
        if (s.size() > 20) std::abort();
    });
    for (const std::string& e : list.entries())
        if (!kw::isValidPlayerName(e) && !kw::isIpv4Address(e)) std::abort();
    kw::AccessList again(true, true);
    again.parse(list.encode(), [](const std::string&) { std::abort(); });
    if (again.entries() != list.entries()) std::abort();

    // In two pieces cut anywhere, as reads may come.
    kw::LineBuffer buffer;
    std::vector<std::string> lines;
    const size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    buffer.add(text.data(), cut, lines);
    buffer.add(text.data() + cut, size - cut, lines);
    size_t ends = 0;
    for (char ch : text) ends += ch == '\n' ? 1 : 0;
    if (lines.size() > ends) std::abort();
    for (const std::string& l : lines)
        if (l.size() > kw::LINE_INPUT_MAX_CHARS || l.find('\n') != std::string::npos) std::abort();

    const kw::CommandParse p = kw::parseConsoleCommand(text);
    if (p.command) {
        const kw::ConsoleCommand& c = *p.command;
        if (!c.name.empty() && !kw::isValidPlayerName(c.name)) std::abort();
        if (!c.address.empty() && !kw::isIpv4Address(c.address)) std::abort();
        if (c.text.size() > kw::MAX_COMMAND_TEXT_CHARS) std::abort();
        for (char ch : c.text)
            if (ch < 0x20 || ch > 0x7E) std::abort();
        if (c.y < 0 || c.y > 63 || c.minutes < 0) std::abort();
    } else if (p.error.empty()) {
        std::abort();
    }
    return 0;
}
