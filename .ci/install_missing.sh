# Sourced by the CI scripts: install_missing PACKAGE... installs, from Debian's archive, those
# of the packages that are not installed yet (CI runs as root on a machine that may be new).
install_missing() {
  local package missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  DEBIAN_FRONTEND=noninteractive apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
