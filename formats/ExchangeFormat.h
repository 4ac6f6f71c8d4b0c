#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <hsp/hsp.hpp>

namespace hse {

// The formats hotspots travel in besides .hsp, and one entry point to write and read each.
// Every reader either fills out with a whole document or leaves it untouched and returns a
// Status whose message names the line or element and what is wrong with it.
enum class ExchangeFormat { Html, Json, Labelme, Svg };

// "html", "json", "labelme", "svg" (as the command line and file dialogs name them).
std::optional<ExchangeFormat> ExchangeFormatNamed(std::string_view name);
const char* ExchangeFormatName(ExchangeFormat format);

bool CanWrite(ExchangeFormat format);  // html, json, svg
bool CanRead(ExchangeFormat format);   // html, json, labelme

// The document as text in the format (which must be one CanWrite accepts).
std::string WriteExchangeFormat(ExchangeFormat format, const hsp::Document& doc);
// The same, naming the picture by imagePath in place of the document's own path (an export
// names it relative to the file it writes).
std::string WriteExchangeFormat(ExchangeFormat format, const hsp::Document& doc,
                                const std::string& imagePath);

// Reads text of the format (one CanRead accepts) into out.
hsp::Status ReadExchangeFormat(ExchangeFormat format, std::string_view text, hsp::Document& out);

}  // namespace hse
