#include "line_kinds.h"

#include "line_shapes.h"

namespace termsift {

bool is_section_number(std::string_view text) { return page_text::is_section_number(text); }

line_kind line_classifier::classify(std::string_view kept, std::size_t size) {
  const std::string_view text = page_text::trimmed_line(kept);
  if (text.empty()) return line_kind::text;
  // A line longer than what the scan keeps is running text: it is no
  // heading, and its end, where leaders end, is not kept.
  const page_text::line_shape shape =
      page_text::shape_of_line(kept, kept.size() == size, after_bare_number_);
  after_bare_number_ = shape.bare_number;
  if (shape.leader) return line_kind::furniture;
  if (shape.heading) return line_kind::heading;
  return line_kind::text;
}

}  // namespace termsift
