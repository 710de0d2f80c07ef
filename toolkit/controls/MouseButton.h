#pragma once

namespace toolkit {

/// The mouse buttons the windows tell apart.
enum class MouseButton { Left, Right, Middle };

} // namespace toolkit
