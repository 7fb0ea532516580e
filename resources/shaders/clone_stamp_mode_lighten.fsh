// Clone-stamp lighten dab: the lighter of source (second texture) and destination (third) under the brush mask (first); both squares must be inside the image.
precision mediump float;

varying vec2 m;
varying vec2 Lb;
varying vec2 Mb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform sampler2D Tb;
uniform float Pc;

void main()
{
	float mask = texture2D(Nb, m).a;
	vec4 source = texture2D(Qb, Lb);
	vec4 destination = texture2D(Tb, Mb);
	vec4 colour = vec4(max(source.rgb, destination.rgb), mask * source.a * destination.a);
	if (Pc > 0.5 && colour.a <= 0.0)
		discard;
	gl_FragColor = colour;
}
