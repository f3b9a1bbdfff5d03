/*
 * Numbers the GL contexts of each thread; the counter only rises, so a destroyed context's number
 * is not handed out again.
 */
#include "engine/render/GlContextState.h"

namespace engine {

namespace {
thread_local uint64_t t_current = 0;
thread_local uint64_t t_counter = 0;
}  // namespace

uint64_t GlContextState::Current() { return t_current; }
void GlContextState::ContextCreated() { t_current = ++t_counter; }
void GlContextState::ContextDestroyed() { t_current = 0; }

}  // namespace engine
