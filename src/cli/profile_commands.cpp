/*
 * Registers the show subcommand. It loads a profile from the path that the PROFILE option fills
 * into shared storage, then prints each row as kProfileColumns tab-separated cells, returning 1 if
 * loading fails.
 */
#include "cli/profile_commands.h"

#include <memory>

#include "profile/data_profile.h"
#include "profile/profile_file.h"

namespace qz {

void AddProfileCommands(CliApp& cli) {
  auto path = std::make_shared<std::string>();
  CLI::App* show = cli.AddCommand(
      "show", "Print a profile file's rows, one per line, the ten cells tab-separated",
      [path](CliContext& ctx) {
        // The profile is large (2500 cells); keep it off the stack.
        auto profile = std::make_unique<DataProfile>();
        if (!LoadCliProfile(*path, *profile, ctx.err)) return 1;
        for (int r = 1; r <= profile->RowCount(); ++r) {
          // Columns are 1-based and cast straight to Col, so the loop relies on Col values 1 to
          // kProfileColumns.
          for (int c = 1; c <= kProfileColumns; ++c) {
            if (c > 1) ctx.out << '\t';
            ctx.out << profile->Text(static_cast<Col>(c), r);
          }
          ctx.out << '\n';
        }
        return 0;
      });
  show->add_option("PROFILE", *path, "Profile file (.qzd or .qzo)")->required();
}

}  // namespace qz
