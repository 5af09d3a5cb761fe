// The PDF page source of a build without PDF support.
#include "pdf_source.h"

namespace page_text {

bool pdf_supported() { return false; }

pdf_reading read_pdf(const pdf_origin&, const pdf_request&) {
  return {pdf_status::unsupported, -1, {}};
}

}  // namespace page_text
