/*
 * Turns JSON text into a document or into a reason for its failure, and measures bracket depth
 * without parsing. parseJson parses with exceptions off; when that yields a discarded value, it
 * runs a second pass through ErrorOnly, which accepts each event until the parser reports an error
 * and keeps that message. jsonNestsDeeperThan is a separate scan over the characters, so it can
 * turn a text down before a document is built from it.
 */
#include "engine/core/Json.h"

namespace engine {
namespace {
// Reads nothing but the first error the parser meets, with its message.
class ErrorOnly : public nlohmann::json_sax<Json> {
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& failure) override {
        message = failure.what();
        return false;
    }
    std::string message;
};
}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    Json document = Json::parse(text, nullptr, false);
    if (!document.is_discarded())
        return document;
    // The parse again, only to say what went wrong.
    ErrorOnly reader;
    Json::sax_parse(text, &reader);
    *error = reader.message.empty() ? "it does not parse" : reader.message;
    return std::nullopt;
}

// With `most` 2, "[[1]]" reaches depth 2 and passes, while "[[[" answers true at its third
// bracket. Brackets inside strings do not count, and a stray closing bracket cannot take the depth
// below 0.
bool jsonNestsDeeperThan(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > most)
                return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace engine
