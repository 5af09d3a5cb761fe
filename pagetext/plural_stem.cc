/*
 * Undoes s_stem, appending to `out` after whatever it already holds.
 */
#include "plural_stem.h"

namespace page_text {

void append_plural_form(std::string& out, std::string_view stem, plural_form form) {
  switch (form) {
    case plural_form::same:
      out += stem;
      break;
    case plural_form::add_s:
      out += stem;
      out += 's';
      break;
    case plural_form::y_to_ies:
      // Drops the stem's final "y": "entry" becomes "entr", then "entries".
      out += stem.substr(0, stem.size() - 1);
      out += "ies";
      break;
  }
}

}  // namespace page_text
