# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack on the staged files before it packs them: takes from the program the sections
# that Debian's own packaging takes too (the compiler's notes), beside the symbols that CPack
# strips.
set(program "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/kamiro/kamiro")
execute_process(COMMAND "${CPACK_KAMIRO_STRIP}" --remove-section=.comment --remove-section=.note
    --strip-unneeded "${program}" COMMAND_ERROR_IS_FATAL ANY)
