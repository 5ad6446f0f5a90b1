#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds what the package holds (without the tests and benchmarks) in
# build-package, and makes the Debian package build-package/kamiro_VERSION_amd64.deb from the
# install rules, with the prefix /usr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" build-package -DKAMIRO_BUILD_TESTS=OFF
cd "$root/build-package"
cpack -G DEB --config CPackConfig.cmake
