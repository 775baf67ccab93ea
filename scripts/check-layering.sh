#!/usr/bin/env bash
# Fails when a layer includes code it must not know of: kit knows nothing of the effect, the
# engine nothing of its editor, and Sifteron nothing of the effect but the scanner protocol.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

violations=0

# Prints the include lines under a folder that match a pattern and do not match an exception.
forbid() {
    local folder="$1" forbidden="$2" allowed="${3:-^$}" rule="$4"
    local found
    found="$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($forbidden)" "$folder" \
        | grep -vE "\"($allowed)" || true)"
    if [ -n "$found" ]; then
        echo "$rule:"
        echo "$found"
        violations=1
    fi
}

forbid kit "source/|scanner/" "" "kit includes the effect's code"
forbid source/engine "source/editor/" "" "the engine includes the editor"
forbid source/protocol "source/(engine|editor)/|kit/|scanner/" "" "the scanner protocol includes the effect's code"
forbid scanner "source/|kit/" "source/protocol/" "Sifteron includes the effect's code beyond the scanner protocol"

if [ "$violations" -ne 0 ]; then
    exit 1
fi
