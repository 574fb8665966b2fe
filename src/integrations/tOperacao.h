#pragma once

// What a platform API report does with the weighings of a lot.
enum tOperacao { tInsere, tDelete };
