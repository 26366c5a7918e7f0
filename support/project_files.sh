# The project's own files, as git lists them in a clone, or as .source-files does in an unpacked source archive; sourced, never run by itself.
# shellcheck shell=sh

# Writes the list of the project's files in SOURCE into LIST, a line each,
# and copies them into TREE, an existing folder, each under its own path.
# Usage: copy_project_files SOURCE TREE LIST
copy_project_files() {
	if [ -e "$1/.git" ]; then
		(cd "$1" && git ls-files) >"$3"
	else
		grep -v -x -F .source-files "$1/.source-files" >"$3"
	fi
	(cd "$1" && tr '\n' '\0' <"$3" | xargs -0 cp --parents -t "$2")
}

# Makes TREE a git work tree that tracks all it holds, in one commit, with
# git's output in LOG.  git starts no maintenance of its own after that
# commit, as a recent git does, detached: it would still be writing in the
# tree when the caller removes it.
# Usage: commit_work_tree TREE LOG
commit_work_tree() {
	(cd "$1" && git init --quiet && git add --all &&
		git -c gc.auto=0 -c maintenance.auto=false -c user.name=test -c user.email=test@invalid \
			commit --quiet -m files) >"$2" 2>&1
}
