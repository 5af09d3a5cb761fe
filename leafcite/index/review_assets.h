// The review page's files, embedded at build time (review/embed.cmake).
#ifndef LEAFCITE_REVIEW_ASSETS_H_
#define LEAFCITE_REVIEW_ASSETS_H_

#include <string_view>

namespace leafcite {

// review/page.html: the page, with the placeholders @POLICY@, @STYLE@,
// @SCRIPT@ and @DATA@.
extern const std::string_view kReviewTemplate;
extern const std::string_view kReviewStyle;   // review/page.css
extern const std::string_view kReviewScript;  // review/page.js
// The SHA-256 hashes of the style and the script, in base64.
extern const std::string_view kReviewStyleHash;
extern const std::string_view kReviewScriptHash;

}  // namespace leafcite

#endif  // LEAFCITE_REVIEW_ASSETS_H_
