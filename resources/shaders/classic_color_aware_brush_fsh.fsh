// A hard round dab that paints only where the image (second texture) is close to the colour Qc (tolerance v).
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform vec4 S;

float classicDab(vec2 p)
{
	return 1.0 - smoothstep(0.94, 1.0, length(p - vec2(0.5)) * 2.0);
}
uniform sampler2D Qb;
uniform vec3 Qc;
uniform float v;

float similarity(vec2 p)
{
	return 1.0 - smoothstep(0.0, max(v, 0.0001), distance(texture2D(Qb, p).rgb, Qc));
}

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * classicDab(m) * similarity(Lb));
}
