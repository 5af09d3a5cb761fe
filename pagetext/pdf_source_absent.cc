// The PDF page source of a build without PDF support.
#include "pdf_source.h"

namespace page_text {

bool pdf_supported() { return false; }

pdf_reading read_pdf(const pdf_origin&, const pdf_request&) {
  pdf_reading reading;
  reading.status = pdf_status::unsupported;
  return reading;
}

}  // namespace page_text
