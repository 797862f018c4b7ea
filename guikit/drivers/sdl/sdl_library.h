// SDL2, loaded with dlopen when a window first opens: the table of the
// functions the window driver calls, so that nothing links to SDL2 and a
// program run with another driver never loads it.
#pragma once

#include <SDL.h>

#include <string>

namespace guikit::platform {

// The functions of SDL2 the driver calls, looked up when it is loaded.
#define GUIKIT_SDL_FUNCTIONS(F)         \
  F(SDL_CreateColorCursor)              \
  F(SDL_CreateRGBSurfaceWithFormatFrom) \
  F(SDL_CreateRenderer)                 \
  F(SDL_CreateTexture)                  \
  F(SDL_CreateWindow)                   \
  F(SDL_DestroyRenderer)                \
  F(SDL_DestroyTexture)                 \
  F(SDL_DestroyWindow)                  \
  F(SDL_free)                           \
  F(SDL_FreeCursor)                     \
  F(SDL_FreeSurface)                    \
  F(SDL_GetClipboardText)               \
  F(SDL_GetCurrentVideoDriver)          \
  F(SDL_GetDisplayBounds)               \
  F(SDL_GetDisplayUsableBounds)         \
  F(SDL_GetError)                       \
  F(SDL_GetRendererInfo)                \
  F(SDL_GetRendererOutputSize)          \
  F(SDL_GetWindowBordersSize)           \
  F(SDL_GetWindowDisplayIndex)          \
  F(SDL_GetWindowPosition)              \
  F(SDL_GetWindowSurface)               \
  F(SDL_GetWindowSize)                  \
  F(SDL_Init)                           \
  F(SDL_PeepEvents)                     \
  F(SDL_PumpEvents)                     \
  F(SDL_PushEvent)                      \
  F(SDL_Quit)                           \
  F(SDL_RenderClear)                    \
  F(SDL_RenderCopy)                     \
  F(SDL_RenderPresent)                  \
  F(SDL_RenderSetIntegerScale)          \
  F(SDL_RenderSetLogicalSize)           \
  F(SDL_SetClipboardText)               \
  F(SDL_SetCursor)                      \
  F(SDL_SetHint)                        \
  F(SDL_SetRenderDrawColor)             \
  F(SDL_SetTextureBlendMode)            \
  F(SDL_SetWindowBordered)              \
  F(SDL_SetWindowFullscreen)            \
  F(SDL_SetWindowMinimumSize)           \
  F(SDL_SetWindowPosition)              \
  F(SDL_SetWindowSize)                  \
  F(SDL_ShowCursor)                     \
  F(SDL_StartTextInput)                 \
  F(SDL_StopTextInput)                  \
  F(SDL_UpdateTexture)                  \
  F(SDL_UpdateWindowSurfaceRects)       \
  F(SDL_WaitEvent)                      \
  F(SDL_WaitEventTimeout)

struct Sdl {
#define GUIKIT_SDL_POINTER(name) decltype(&::name) name = nullptr;
  GUIKIT_SDL_FUNCTIONS(GUIKIT_SDL_POINTER)
#undef GUIKIT_SDL_POINTER
};

// Loads SDL2 the first time it is asked for; null, with the reason in error,
// when it cannot be loaded. It stays loaded until the program ends.
const Sdl* LoadSdl(std::string& error);

}  // namespace guikit::platform
