#pragma once
/// @file Script.h
/// A script of timed input for automated runs (--script FILE): one command per line, played in
/// order by the ScriptRunner. Coordinates are design points of the 1024 × 768 canvas (origin
/// bottom-left, y up, as the game lays out); times are seconds of the host's clock (virtual
/// with --fast).
///
///     wait S                      let S seconds pass
///     frames N                    let N frames pass
///     tap X Y                     finger down, one frame, up
///     drag X1 Y1 X2 Y2 S          down at 1, moves every frame for S seconds, up at 2
///     pinch X Y FROM TO S         two fingers on a horizontal line through (X, Y), FROM points
///                                 apart, spread or closed to TO points apart over S seconds
///     twist X Y R A0 A1 S         two fingers opposite on a circle of radius R, turned from
///                                 A0 to A1 degrees (counter-clockwise) over S seconds
///     key back|menu               the back or menu key
///     tapkey KEY                  tap the centre of the first visible node registered under
///                                 KEY by a scene file or property list of the running scene
///                                 (KEY may be quoted); none visible is an error of that line
///                                 at run time
///     text "..."                  typed text; \n is Enter, also \" \\ \t
///     enter                       the Enter key (the same as text "\n")
///     background                  the app goes to the background (as minimising the window)
///     foreground                  the app comes back to the foreground
///     screenshot PATH             the screen now, as PNG (or .jpg); PATH may be quoted
///     quit                        stop the host
///
/// Blank lines and lines starting with "#" are ignored; a token starting with "#" (outside
/// quotes) ends the line. Each command waits for the one before to finish (a drag blocks for
/// its S seconds). Errors name the line: "line 4: drag needs X1 Y1 X2 Y2 S".

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

class Script {
public:
    struct Command {
        enum class Type {
            Wait,
            Frames,
            Tap,
            Drag,
            Pinch,
            Twist,
            Key,
            Text,
            Screenshot,
            Quit,
            TapKey,
            Enter,
            Background,
            Foreground
        };
        enum class Key { Back, Menu };

        Type type = Type::Wait;
        int line = 0;          ///< 1-based line of the source
        engine::Vec2 a;        ///< tap point, drag start, pinch and twist centre
        engine::Vec2 b;        ///< drag end
        float from = 0.f;      ///< pinch: start distance (points)
        float to = 0.f;        ///< pinch: end distance (points)
        float radius = 0.f;    ///< twist: circle radius (points)
        float fromDeg = 0.f;   ///< twist: start angle
        float toDeg = 0.f;     ///< twist: end angle
        double seconds = 0.0;  ///< wait, drag, pinch, twist
        long frames = 0;       ///< frames
        Key key = Key::Back;   ///< key
        std::string text;      ///< text (unescaped), screenshot path or tapkey key

        /// The command as a canonical source line ("tap 100 200", "text \"a\\n\"").
        std::string describe() const;
    };

    /// Parses source. Answers true when every line is good; otherwise false, with one message per
    /// bad line in errors ("line N: ..."), and out holds the good commands only.
    static bool parse(const std::string& source, Script& out, std::vector<std::string>& errors);
    /// Reads and parses the file at path (a missing file is one error naming it).
    static bool load(const std::string& path, Script& out, std::vector<std::string>& errors);

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    std::vector<Command> commands_;
};
