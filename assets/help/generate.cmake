# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# Packs the staged pages into the help file. qhelpgenerator only warns about a listed file that
# is missing (and still succeeds), so every warning it prints fails the build here; -c adds the
# check that every link in the pages points at a file of the project. The file is written
# aside first, so that a failed run leaves no help file that looks up to date.
file(REMOVE "${WORK_FILE}")
execute_process(
    COMMAND "${GENERATOR}" -c -s "${PROJECT_FILE}" -o "${WORK_FILE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
)
string(REGEX MATCHALL "[^\n]*Warning[^\n]*" warnings "${output}")
if(NOT result EQUAL 0 OR warnings OR NOT EXISTS "${WORK_FILE}")
    file(REMOVE "${WORK_FILE}")
    message(FATAL_ERROR "qhelpgenerator failed on ${PROJECT_FILE}:\n${output}")
endif()
file(RENAME "${WORK_FILE}" "${OUTPUT}")
