// Lays a scratches texture (second) over the image (first) by screen blending of strength Zb.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Zb;

void main()
{
	vec4 c = texture2D(Nb, m);
	vec3 scratches = texture2D(Qb, Lb).rgb;
	vec3 screen = 1.0 - (1.0 - c.rgb) * (1.0 - scratches);
	gl_FragColor = vec4(mix(c.rgb, screen, Zb), c.a);
}
