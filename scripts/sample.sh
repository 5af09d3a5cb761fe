#!/bin/sh
# Builds both programs (Release) and runs the main job on the bundled sample:
# termsift's keyword list of examples/sample.txt, then leafcite's page
# references for it with the sample's page labels.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target termsift leafcite >/dev/null
build/default/termsift/termsift 5 keywords_only examples/sample.txt | tee build/default/sample.keywords
echo "--- page references (leafcite) ---"
build/default/leafcite/leafcite examples/sample.txt build/default/sample.keywords examples/sample.data
