/*
 * Registers a global GoogleTest environment during static initialisation, before any test runs.
 */
#include "EditorFixture.h"

namespace {
const auto* const registered = ::testing::AddGlobalTestEnvironment (new ondrel3::editortest::UpdateHandlerEnvironment);
}
