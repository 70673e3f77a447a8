# The statistics of the start-up benchmarks, one helper for all of them.
# Input: lines "PROGRAM ROUND key=value ...", as bench/lib.sh writes them for
# each probe run. Variables: a and b, the two programs (bindcalc and its
# floor); keys, the figures to show, each "key:label", comma-separated.
# Prints, for each figure, the median and min-max of each program, the ratio
# of the medians (a over b), and the median of the ratios of the rounds,
# which a drift of the machine between rounds hardly moves.
function median(v, n,    i, j, t, s) {
    for (i = 1; i <= n; i++) s[i] = v[i]
    for (i = 2; i <= n; i++) { t = s[i]; for (j = i - 1; j >= 1 && s[j] > t; j--) s[j + 1] = s[j]; s[j + 1] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
}
function fmt(x) { return x == int(x) ? sprintf("%d", x) : sprintf("%.1f", x) }
{
    for (i = 3; i <= NF; i++) { split($i, kv, "="); val[$1, $2, kv[1]] = kv[2] }
    rounds[$1, $2] = 1
    if (!($2 in seen)) { seen[$2] = 1; order[++nr] = $2 }
}
END {
    nk = split(keys, key, ",")
    printf "%-26s %-26s %-26s %8s %8s\n", "", a " median (min-max)", b " median (min-max)", "ratio", "paired"
    for (k = 1; k <= nk; k++) {
        split(key[k], kl, ":")
        na = nb = np = 0
        for (r = 1; r <= nr; r++) {
            id = order[r]
            if ((a, id) in rounds && val[a, id, kl[1]] >= 0) va[++na] = val[a, id, kl[1]]
            if ((b, id) in rounds && val[b, id, kl[1]] >= 0) vb[++nb] = val[b, id, kl[1]]
            if ((a, id) in rounds && (b, id) in rounds && val[b, id, kl[1]] > 0 && val[a, id, kl[1]] >= 0)
                vp[++np] = val[a, id, kl[1]] / val[b, id, kl[1]]
        }
        if (na == 0 || nb == 0) { printf "%-26s (no figures)\n", kl[2]; continue }
        mina = maxa = va[1]; for (i = 2; i <= na; i++) { if (va[i] < mina) mina = va[i]; if (va[i] > maxa) maxa = va[i] }
        minb = maxb = vb[1]; for (i = 2; i <= nb; i++) { if (vb[i] < minb) minb = vb[i]; if (vb[i] > maxb) maxb = vb[i] }
        ma = median(va, na); mb = median(vb, nb)
        printf "%-26s %-26s %-26s %8.3f %8.3f\n", kl[2], fmt(ma) " (" fmt(mina) "-" fmt(maxa) ")",
               fmt(mb) " (" fmt(minb) "-" fmt(maxb) ")", mb ? ma / mb : 0, np ? median(vp, np) : 0
        delete va; delete vb; delete vp
    }
}
